/* Conversions between the integer kinds, floating values and pointers. */
enum Level { LOW, MIDDLE = 10, HIGH };
int main() {
    int i = -7;
    char c;
    unsigned char uc;
    short s;
    unsigned short us;
    double d = -3.99;
    float f;
    enum Level level = HIGH;
    int *p;
    long addr;
    /* Each store goes into a narrower type: 200 into both char kinds, 70000 past 16 bits, and -1
       into an unsigned short. */
    c = 200;
    uc = 200;
    s = 70000;
    us = -1;
    printf("%d %d %d %d\n", c, uc, s, us);
    /* Casting a double to int truncates toward zero: -3.99, 3.99 and -0.5 become -3, 3 and 0. */
    printf("%d %d %d\n", (int)d, (int)3.99, (int)-0.5);
    printf("%d %d\n", (unsigned char)i, (unsigned short)i);
    printf("%g %g\n", (double)i / 2, i / 2 * 1.0);
    /* 16777217 is 2^24 + 1, which a single-precision float cannot hold exactly. */
    f = 16777217;
    printf("%.1f\n", f);
    /* HIGH follows MIDDLE = 10, so level is 11 and level + 1 is 12. */
    printf("%d %d\n", level, level + 1);
    level = LOW;
    printf("%d\n", level);
    p = (int *)100;
    addr = (long)p;
    printf("%ld\n", addr);
    p = (int *)0;
    printf("%d\n", p == 0);
    printf("%d %d\n", sizeof(char), sizeof(short));
    printf("%d %d %d %d\n", sizeof(int), sizeof(long), sizeof(float), sizeof(double));
    printf("%d %d\n", sizeof(int *), sizeof(int *unsafe));
    /* sizeof a string literal counts its terminator, which gives 5 for "abcd". */
    printf("%d %d\n", sizeof "abcd", sizeof(enum Level));
    return 0;
}
