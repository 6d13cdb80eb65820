/* switch: sorted case tables, fall-through, default anywhere, break, nested switches. */
int classify(int n) {
    int r = 0;
    /* With main's inputs, -5 gives 1, 100 falls into case 101 for 12, and 101 gives 10. 7 gives 0
       and 'a' gives 51, while 3 and 0 hit default and fall into case 7 for -3. */
    switch (n) {
    case -5:
        r = 1;
        break;
    case 100:
        r = 2;
    case 101:
        r += 10;
        break;
    default:
        r = -1;
    case 7:
        r *= 3;
        break;
    case 'a':
        switch (n - 'a') {
        case 0:
            r = 50;
            break;
        }
        r++;
    }
    return r;
}
int main() {
    int cases[7] = {-5, 100, 101, 7, 97, 3, 0};
    int i;
    for (i = 0; i < 7; i++)
        printf("%d ", classify(cases[i]));
    printf("\n");
    return 0;
}
