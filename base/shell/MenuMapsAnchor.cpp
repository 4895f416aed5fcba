// Gives the object library of module menu maps a source of its own; the maps
// are added by the modules' folders.
