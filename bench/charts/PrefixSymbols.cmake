# Puts PREFIX before every global symbol that the static library ARCHIVE defines, in its
# definitions and in its own references to them: a second build of a library then links beside
# the first.  cmake -DARCHIVE=lib.a -DPREFIX=p_ -DNM=nm -DOBJCOPY=objcopy -P PrefixSymbols.cmake
execute_process(COMMAND ${NM} -g --defined-only ${ARCHIVE} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" definitions "${listing}")
list(TRANSFORM definitions REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "")
list(REMOVE_DUPLICATES definitions)
set(renames "")
foreach(symbol IN LISTS definitions)
  string(APPEND renames "${symbol} ${PREFIX}${symbol}\n")
endforeach()
file(WRITE ${ARCHIVE}.renames "${renames}")
execute_process(COMMAND ${OBJCOPY} --redefine-syms=${ARCHIVE}.renames ${ARCHIVE} COMMAND_ERROR_IS_FATAL ANY)
