// Compiled once per game: a second compile would start the count again.
int bumps = 0;
int bump(int n)
{
    bumps = bumps + n;
    return bumps;
}
