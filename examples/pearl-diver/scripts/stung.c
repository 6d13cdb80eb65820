// A jellyfish sting, at most one in a second and a half: five seconds of air lost, the streak broken,
// a bump, and the submarine flickers. The jellyfish is told, and turns pale and harmless.
if (frame - lastStingFrame > 45) {
    lastStingFrame = frame;
    air = max(air - 5, 0);
    streak = 0;
    airDigits.textNumber = air;
    transp = 0.6;
    PlaySound("sounds\\bump.wav", 0.9, 1);
    SendActivationEvent(collide.clonename);
}
