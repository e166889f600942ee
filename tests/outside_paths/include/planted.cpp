// Planted: the check must refuse this folder.
#include "/tmp/x.inc"
