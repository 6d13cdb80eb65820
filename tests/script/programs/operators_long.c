/* The long family is 32 bits and signed, unsigned long 32 bits and unsigned; an unsigned int operand
   is treated as unsigned long. */
int main() {
    long a = -100000L, b = 7L;
    unsigned long ua = 4000000000UL, ub = 3UL;
    unsigned int ui = 5;
    int i = -1;
    printf("%d %d\n", sizeof(long), sizeof(long long));
    printf("%ld %ld %ld %ld %ld\n", a + b, a - b, a * b, a / b, a % b);
    printf("%ld %ld %ld %ld\n", a >> 4, a << 2, a & 0xFFFF, ~a);
    printf("%d %d %d\n", a < b, a == -100000, a >= b);
    printf("%lu %lu %lu %lu %lu\n", ua + ub, ua - ub, ua * ub, ua / ub, ua % ub);
    printf("%lu %lu\n", ua >> 4, ~ub);
    printf("%d %d\n", ua > ub, ua > 1);
    printf("%d\n", i < ui);
    printf("%.1f %.1f\n", (double)a, (double)ua);
    a = 2147483647L;
    a++;
    printf("%ld\n", a);
    return 0;
}
