// The one application object of the program.
#include "app/vespol_app.h"

CVespolApp theApp;
