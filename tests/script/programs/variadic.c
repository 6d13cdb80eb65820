/* Calls of variadic builtins: arguments beyond the fixed ones keep their promoted types. */
int main() {
    char buffer[64];
    char c = 'q';
    short s = -12;
    float f = 2.5f;
    int n;
    printf("%d %s %c %5.2f %x %o %u %e\n", 42, "text", 'A', 3.14159, 255, 8, 3000000000u, 12345.678);
    printf("%c %d %g\n", c, s, f);
    printf("[%-6d] [%6d] [%06d] [%+d]\n", 7, 7, 7, 7);
    n = sprintf(buffer, "%s-%d-%c", "ab", 12, 'z');
    printf("%s %d\n", buffer, n);
    printf("%d%%\n", 100);
    return 0;
}
