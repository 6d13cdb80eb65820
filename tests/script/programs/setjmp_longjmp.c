/* __setjmp / __longjmp: a jump out of nested calls returns the given value, 0 becomes 1. */
int env[2];
int calls;
void dive(int n, int value) {
    calls++;
    if (n == 0)
        __longjmp(env, value);
    dive(n - 1, value);
}
int main() {
    int round = 0, r;
    r = __setjmp(env);
    printf("round %d result %d calls %d\n", round, r, calls);
    round++;
    if (round == 1)
        dive(5, 42);
    if (round == 2)
        dive(0, 0);
    printf("done after %d calls\n", calls);
    return 0;
}
