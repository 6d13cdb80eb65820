// Every second of the dive: a breath of air less; at none the dive is over (the actions after it
// then show the message).
if (!diveOver) {
    air = air - 1;
    if (air <= 0) {
        air = 0;
        diveOver = 1;
        steering = 0;
        xvelocity = 0;
        yvelocity = 0;
    }
    airDigits.textNumber = air;
    // Red when little is left.
    if (air <= 10) {
        airDigits.r = 255;
        airDigits.g = 90;
        airDigits.b = 90;
    } else {
        airDigits.r = 155;
        airDigits.g = 231;
        airDigits.b = 255;
    }
}
