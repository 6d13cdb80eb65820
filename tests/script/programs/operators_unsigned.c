/* The unsigned family: division, remainder, right shift and comparison are unsigned. */
int main() {
    unsigned int u = 4000000000u, v = 7;
    unsigned long ul = 0xFFFFFFF0;
    unsigned char uc = 250;
    unsigned short us = 65000;
    int minus = -1;
    printf("%u %u %u\n", u + v, u - v, u * v);
    printf("%u %u\n", u / v, u % v);
    /* Unsigned right shifts fill with zeros: (unsigned)-1 >> 1 is 2147483647, and 0xFFFFFFF0 >> 28
       is 15. */
    printf("%u %u %u\n", u >> 4, (unsigned)minus >> 1, ul >> 28);
    printf("%u %u %u %u\n", u & 0xFF, u | 1, u ^ u, ~v);
    printf("%d %d %d\n", u > v, (unsigned)minus > 1u, minus < (int)1);
    /* Both operands are promoted to int, so 260 and 66000 print without wrapping to the 8- or
       16-bit width. */
    printf("%d %d\n", uc + 10, us + 1000);
    printf("%u %u\n", ul / 16, ul % 10);
    printf("%.1f %.1f\n", (double)u, (double)ul);
    printf("%d\n", -1 >> 1);
    printf("%u\n", (unsigned)-1 >> 1);
    return 0;
}
