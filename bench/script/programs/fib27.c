/* Recursive calls: fib(27) by the naive recursion, computed ten times. */
int fib(int n)
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

int main()
{
    int round, total = 0;
    for (round = 0; round < 10; round++)
        total += fib(27);
    printf("fib(27) x 10 = %d\n", total);
    return 0;
}
