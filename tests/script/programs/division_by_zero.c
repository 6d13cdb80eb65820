/* Division or remainder by zero at run time skips the operation: the left operand is the result. */
int main() {
    int i = 17, zero = 0;
    unsigned u = 40;
    double d = 2.5, dz = 0.0;
    printf("%d %d\n", i / zero, i % zero);
    printf("%u %u\n", u / zero, u % zero);
    printf("%g\n", d / dz);
    i /= zero;
    printf("%d\n", i);
    printf("%d\n", i / 4);
    return 0;
}
