/* A goto whose label is never defined is reported with the line of the goto. */
int count(int n) {
    int i = 0;
again:
    if (i < n) {
        i++;
        goto again;
    }
    if (i > 100)
        goto finished;
    return i;
}
