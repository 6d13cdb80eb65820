/* A second case of the same value and a second default are refused; the unit does not run. */
int classify(int n) {
    switch (n) {
    case 1:
        return 10;
    case 2:
    case 1:
        return 20;
    default:
        return 0;
    }
}

int pick(int n) {
    switch (n) {
    default:
        return 1;
    case 3:
        return 3;
    default:
        return 2;
    }
}

printf("never printed\n");
