// The rules every actor's scripts share.

// Points for a pearl: a streak of quick catches is worth more.
int pearlPoints(int streak)
{
    if (streak > 4) return 3;
    return streak > 1 ? 2 : 1;
}

// Keeps the best score when a dive ends.
void finishDive(void)
{
    if (score > best) best = score;
}

// A number moved towards a target by at most step: the submarine eases to the mouse with it.
double approach(double value, double target, double step)
{
    if (value < target - step) return value + step;
    if (value > target + step) return value - step;
    return target;
}
