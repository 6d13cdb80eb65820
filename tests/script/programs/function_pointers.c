/* Functions as values: pointers, tables, callbacks, and a pointer called through `*`. */
typedef int (*Operation)(int, int);
int add(int a, int b) { return a + b; }
int sub(int a, int b) { return a - b; }
int mul(int a, int b) { return a * b; }
/* Folds left from values[0]: over {2, 3, 4, 5}, add gives 14, sub gives 2 - 3 - 4 - 5 = -10, and
   mul gives 120. */
int fold(Operation op, int *values, int n) {
    int i, acc = values[0];
    for (i = 1; i < n; i++)
        acc = op(acc, values[i]);
    return acc;
}
Operation table[3];
int main() {
    int values[4] = {2, 3, 4, 5};
    Operation chosen = mul;
    int i;
    table[0] = add;
    table[1] = sub;
    /* &mul and the bare name mul give the same pointer; chosen(6, 7) and (*chosen)(2, 21) both
       call mul and give 42. */
    table[2] = &mul;
    for (i = 0; i < 3; i++)
        printf("%d ", fold(table[i], values, 4));
    printf("\n%d %d\n", chosen(6, 7), (*chosen)(2, 21));
    printf("%d %d\n", chosen == mul, chosen == add);
    return 0;
}
