/* Integer arrays and recursion: quicksort of pseudo-random numbers, then a checksum. */
int data[300000];
unsigned seed;

int nextRandom()
{
    /* Linear congruential step; unsigned arithmetic wraps modulo 2^32. */
    seed = seed * 1103515245u + 12345u;
    /* Keeps bits 8 to 31 of the state, so values lie in 0 to 16777215. */
    return (int)((seed >> 8) & 0xFFFFFF);
}

void quicksort(int lo, int hi)
{
    int i, j, pivot, t;
    /* Recursing only into the smaller side and looping on the larger keeps the recursion depth
       logarithmic even for bad pivots. */
    while (lo < hi) {
        pivot = data[(lo + hi) / 2];
        i = lo;
        j = hi;
        while (i <= j) {
            /* The pivot value stays in the range, so these scans stop without a bounds check. */
            while (data[i] < pivot)
                i++;
            while (data[j] > pivot)
                j--;
            if (i <= j) {
                t = data[i];
                data[i] = data[j];
                data[j] = t;
                i++;
                j--;
            }
        }
        if (j - lo < hi - i) {
            quicksort(lo, j);
            lo = i;
        } else {
            quicksort(i, hi);
            hi = j;
        }
    }
}

int main()
{
    FILE *out = fopen("/dev/stdout", "a");
    int i, round, ordered;
    unsigned check;
    check = 0;
    ordered = 1;
    seed = 42;
    for (round = 0; round < 3; round++) {
        for (i = 0; i < 300000; i++)
            data[i] = nextRandom();
        quicksort(0, 299999);
        for (i = 1; i < 300000; i++)
            if (data[i - 1] > data[i])
                ordered = 0;
        /* Samples every 1000th element, 300 per round; the unsigned product wraps instead of
           overflowing. */
        for (i = 0; i < 300000; i += 1000)
            check = check * 31u + (unsigned)data[i];
    }
    fprintf(out, "sorted %d check %u\n", ordered, check);
    fclose(out);
    return 0;
}
