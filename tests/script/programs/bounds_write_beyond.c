/* A store one past the end of an array through a safe pointer is refused and ends the run. */
int main() {
    char a[4];
    char *p = a;
    p[3] = 'x';
    printf("last element written\n");
    p[4] = 0;
    printf("not reached\n");
    return 0;
}
