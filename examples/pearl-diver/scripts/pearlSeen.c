// A pearl that comes into view shows on the mini-map until it is caught.
pearlX[cloneindex] = x;
pearlY[cloneindex] = y;
if (pearlState[cloneindex] == 0) pearlState[cloneindex] = 1;
