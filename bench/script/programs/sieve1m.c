/* Integer loops over an array: the sieve of Eratosthenes over 1 000 000 elements, ten rounds. */
char flags[1000001];

int sieve(int n)
{
    int i, j, count = 0;
    for (i = 2; i <= n; i++)
        flags[i] = 1;
    for (i = 2; i * i <= n; i++)
        if (flags[i])
            for (j = i * i; j <= n; j += i)
                flags[j] = 0;
    for (i = 2; i <= n; i++)
        if (flags[i])
            count++;
    return count;
}

int main()
{
    int round, total = 0;
    for (round = 0; round < 10; round++)
        total += sieve(1000000);
    printf("primes %d\n", total);
    return 0;
}
