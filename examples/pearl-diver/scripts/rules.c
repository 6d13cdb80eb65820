// The rules and the state of a dive that every script of the game shares.

// 1 while the submarine swims to the point last clicked.
int steering;
double targetX;
double targetY;
// Set when the air has run out: the submarine stops and the keys do nothing.
int diveOver;
// The frame of the last pearl caught, for streaks of quick catches.
int lastPearlFrame;
// Frames of the last sting and the last bump: a bounce ends a contact and the next frame's push starts
// another, so one long touch would otherwise sting or bump every frame.
int lastStingFrame;
int lastBumpFrame;
// Pearls caught in this dive: with all twelve the dive is won.
int caught;
// Per pearl: 0 not seen yet, 1 seen (shown on the mini-map), 2 caught; and where it lies.
int pearlState[12];
double pearlX[12];
double pearlY[12];

// Points for a pearl: a streak of quick catches is worth more.
int pearlPoints(int streak)
{
    if (streak > 4) return 3;
    return streak > 1 ? 2 : 1;
}

// A number moved towards a target by at most step.
double approach(double value, double target, double step)
{
    if (value < target - step) return value + step;
    if (value > target + step) return value - step;
    return target;
}

// A number kept between low and high.
double limit(double value, double low, double high)
{
    if (value < low) return low;
    if (value > high) return high;
    return value;
}
