// The run stops at the write past the array; the x set before it is still written back.
int cells[2];
int i = 2;
x = 5;
cells[i] = 1;
x = 99;
