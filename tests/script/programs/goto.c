/* Labels and gotos inside functions, forward and backward, out of nested loops. */
int find(int target) {
    int i, j;
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++)
            if (i * j == target)
                goto found;
    return -1;
found:
    return i * 100 + j;
}
int main() {
    int n = 0;
top:
    n++;
    if (n < 3)
        goto top;
    printf("%d %d %d\n", n, find(42), find(97));
    return 0;
}
