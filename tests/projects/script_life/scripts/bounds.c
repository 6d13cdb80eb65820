// Ends every run with a bounds error after writing y: the write still reaches Enemy.
char small[2];
int i = 2;
y = 33;
small[i] = 1;
y = 44;
