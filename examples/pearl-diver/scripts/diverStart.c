// A new dive: full air, no pearls, and the best score of earlier dives.
score = 0;
streak = 0;
air = 60;
best = 0;
steering = 0;
diveOver = 0;
caught = 0;
lastPearlFrame = -1000;
lastStingFrame = -1000;
lastBumpFrame = -1000;
loadVars("pearl-diver.sav", "best");
scoreDigits.textNumber = score;
airDigits.textNumber = air;
// The air shows in the light blue of the panel's rim (red when little is left).
airDigits.r = 155;
airDigits.g = 231;
airDigits.b = 255;
bestDigits.textNumber = best;
