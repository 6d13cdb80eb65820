/* The double family, and float objects that narrow when stored. */
int main() {
    double x = 7.5, y = -2.0, z = 0.0;
    float f = 0.1f;
    float g;
    printf("%g %g %g %g\n", x + y, x - y, x * y, x / y);
    printf("%g\n", -x);
    printf("%d %d %d %d %d %d\n", x == y, x != y, x < y, x <= y, x > y, x >= y);
    printf("%d %d %d\n", !z, !x, x && z);
    printf("%d %d\n", x ? 1 : 2, z ? 1 : 2);
    /* Storing into g narrows the quotient to float, so the two %.10f values differ in their later
       digits. */
    g = 1.0 / 3.0;
    printf("%.10f %.10f\n", g, 1.0 / 3.0);
    printf("%d\n", f == 0.1f);
    /* Starting from 7.5, the four compound steps give 8.75, 8.25, 16.5 and 4.125. */
    x += 1.25; printf("%g ", x);
    x -= 0.5; printf("%g ", x);
    x *= 2; printf("%g ", x);
    x /= 4; printf("%g\n", x);
    x = 1.5;
    printf("%g %g %g\n", x++, x, ++x);
    printf("%g\n", (double)3 / 2);
    return 0;
}
