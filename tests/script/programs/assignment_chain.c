/* x = y = 3 stores into y and then into x from the same value; compound assignments chain as well. */
int x, y;
int main() {
    int a[3], *p = a;
    x = y = 3;
    printf("%d %d\n", x, y);
    a[0] = a[1] = a[2] = 9;
    printf("%d %d %d\n", a[0], a[1], a[2]);
    x += y *= 2;
    printf("%d %d\n", x, y);
    *p = p[1] = 4;
    printf("%d %d\n", a[0], a[1]);
    return 0;
}
