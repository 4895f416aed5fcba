// Gives the kit's library a source of its own: its code is all its parts'.
