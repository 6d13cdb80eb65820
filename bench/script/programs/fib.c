/* Recursive calls: the naive Fibonacci recursion. */
int fib(int n)
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    fprintf(out, "fib(35) = %d\n", fib(35));
    fclose(out);
    return 0;
}
