# Writes a launcher entry at install time, naming the installed program by
# its full path. The path is quoted and escaped as desktop entries require, so
# a prefix with spaces, quotes or a percent sign still starts the program.
# Expects TEMPLATE, PROGRAM (the program's path below the prefix) and OUTPUT
# (the entry's path below the prefix).
set(path "${CMAKE_INSTALL_PREFIX}/${PROGRAM}")
# Inside the quotes: a backslash before ", `, $ and \ ...
string(REPLACE "\\" "\\\\" path "${path}")
string(REPLACE "\"" "\\\"" path "${path}")
string(REPLACE "`" "\\`" path "${path}")
string(REPLACE "$" "\\$" path "${path}")
# ... then the value's own escaping doubles every backslash, and a percent
# sign is not a field code.
string(REPLACE "\\" "\\\\" path "${path}")
string(REPLACE "%" "%%" path "${path}")
set(WAYVISTA_INSTALLED_PROGRAM "\"${path}\"")
configure_file("${TEMPLATE}" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OUTPUT}" @ONLY)
