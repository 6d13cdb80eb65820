/* The same accesses through an unsafe pointer are not checked against the array's bounds. */
char block[16];
int main() {
    char *unsafe q = block + 4;
    q[4] = 'w';
    q[-1] = 'r';
    printf("%c %c\n", block[8], block[3]);
    return 0;
}
