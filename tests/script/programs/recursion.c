/* A script function recursing 10 000 calls deep: the stacks grow as needed. */
int depth(int n) {
    if (n == 0)
        return 0;
    return depth(n - 1) + 1;
}
double sum(int n, double acc) {
    char pad[16];
    pad[0] = n & 1;
    if (n == 0)
        return acc;
    return sum(n - 1, acc + pad[0]);
}
int main() {
    printf("%d\n", depth(10000));
    printf("%g\n", sum(10000, 0.0));
    return 0;
}
