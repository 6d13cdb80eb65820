// A step to the right every frame.
x = x + 3;
