// Never compiled (a warning): the condition is false, whatever an earlier conditional left behind.
int *p = &x;
conditionalResult = 1;
