// A pearl caught: points (more for a quick streak), three seconds of air, and a new best is kept.
if (frame - lastPearlFrame < 90) streak = streak + 1;
else streak = 1;
lastPearlFrame = frame;
score = score + pearlPoints(streak);
air = air + 3;
pearlState[cloneindex] = 2;
scoreDigits.textNumber = score;
airDigits.textNumber = air;
if (score > best) {
    best = score;
    bestDigits.textNumber = best;
    saveVars("pearl-diver.sav", "best");
}
