// Keeps the table-declaration library non-empty before any folder adds to it.
