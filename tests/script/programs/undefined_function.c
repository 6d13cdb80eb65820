/* Calling a function that was declared but never defined ends the run with a link error. */
int helper(int n);
int main() {
    printf("before\n");
    printf("%d\n", helper(3));
    printf("not reached\n");
    return 0;
}
