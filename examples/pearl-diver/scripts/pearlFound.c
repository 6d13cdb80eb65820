// A pearl caught: points (more for a quick streak), three seconds of air, and a new best is kept.
// With the twelfth the dive is won.
if (frame - lastPearlFrame < 90) streak = streak + 1;
else streak = 1;
lastPearlFrame = frame;
score = score + pearlPoints(streak);
air = air + 3;
caught = caught + 1;
pearlState[cloneindex] = 2;
scoreDigits.textNumber = score;
airDigits.textNumber = air;
if (score > best) {
    best = score;
    bestDigits.textNumber = best;
    saveVars("pearl-diver.sav", "best");
}
if (caught == 12) {
    diveOver = 1;
    steering = 0;
    diver.xvelocity = 0;
    diver.yvelocity = 0;
    message.x = 40;
    strcpy(message.text, "ALL 12 PEARLS!  SPACE: DIVE AGAIN");
}
