/* Pointer arithmetic moves the address and keeps the bounds; differences count elements. */
int a[10];
int main() {
    int *p = a, *q = a + 7;
    char *s = "abcdef";
    int i;
    /* a[i] = i * i, so *p is 0, *q is 49 and *(q - 2) is 25, while q - p counts 7 elements. */
    for (i = 0; i < 10; i++)
        a[i] = i * i;
    printf("%d %d %d\n", *p, *q, *(q - 2));
    printf("%d %d\n", q - p, p - q);
    printf("%d %d %d %d %d %d\n", p == q, p != q, p < q, p <= q, p > q, p >= q);
    /* p moves to a[3], which holds 9, then to a[2], which holds 4. The four increment and
       decrement forms then print 4, 16, 16 and 4. */
    p += 3;
    printf("%d ", *p);
    p -= 1;
    printf("%d ", *p);
    printf("%d ", *p++);
    printf("%d ", *++p);
    printf("%d ", *p--);
    printf("%d\n", *--p);
    printf("%c %c %s\n", *s, s[3], s + 4);
    printf("%d %d\n", !p, p != 0);
    p = 0;
    printf("%d %d\n", !p, p == 0);
    printf("%d\n", 2[a]);
    return 0;
}
