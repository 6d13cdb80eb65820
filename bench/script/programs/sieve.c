/* Integer loops over a large array: the sieve of Eratosthenes, several rounds. */
char flags[2000001];

int sieve(int n)
{
    int i, j, count;
    for (i = 2; i <= n; i++)
        flags[i] = 1;
    for (i = 2; i * i <= n; i++)
        if (flags[i])
            for (j = i * i; j <= n; j += i)
                flags[j] = 0;
    count = 0;
    for (i = 2; i <= n; i++)
        if (flags[i])
            count++;
    return count;
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    int round, total;
    total = 0;
    for (round = 0; round < 3; round++)
        total += sieve(2000000);
    fprintf(out, "primes %d\n", total);
    fclose(out);
    return 0;
}
