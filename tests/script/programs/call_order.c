/* Arguments are evaluated from last to first: f(a(), b()) calls b before a. */
int trace;
int a() { trace = trace * 10 + 1; printf("a\n"); return 1; }
int b() { trace = trace * 10 + 2; printf("b\n"); return 2; }
int f(int x, int y) { return x * 10 + y; }
int main() {
    trace = 0;
    printf("%d\n", f(a(), b()));
    printf("%d\n", trace);
    return 0;
}
