// Shared helpers of the test game.
int clampScore(int value)
{
    if (value < 0) return 0;
    return value > 9999 ? 9999 : value;
}

int bonus(void)
{
    return clampScore(score + 10);
}
