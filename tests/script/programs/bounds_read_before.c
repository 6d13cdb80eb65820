/* A load just before the start of an array through a safe pointer is refused and ends the run. */
int main() {
    char a[4];
    char *p = a;
    int v;
    v = p[0];
    printf("first element read\n");
    v = p[-1];
    printf("not reached %d\n", v);
    return 0;
}
