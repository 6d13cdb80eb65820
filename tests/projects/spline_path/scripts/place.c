// Leaves the corner for a place the path actors never reach.
x = 150;
y = 20;
