# Reflected types register themselves by name while the program starts (FL_DEFINE_TYPE), and
# content may name a type that no code refers to. A static library only gives the linker the
# objects something refers to, so every executable takes our own libraries (fl_*) whole.
#
# fl_link_modules_whole() runs once at the end of the top-level CMakeLists, when every target
# exists: for each executable it walks the fl_ static libraries it links, directly or through
# other libraries, and links those with --whole-archive.

function(_fl_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _fl_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The fl_ libraries `target` links, through any static library of ours.
function(_fl_module_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(deps ${current} LINK_LIBRARIES)
    if(NOT deps)
      continue()
    endif()
    foreach(dep ${deps})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(NOT TARGET ${dep} OR dep IN_LIST seen)
        continue()
      endif()
      get_target_property(type ${dep} TYPE)
      get_target_property(imported ${dep} IMPORTED)
      if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
        list(APPEND seen ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  list(FILTER seen INCLUDE REGEX "^fl_")
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(fl_link_modules_whole)
  _fl_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    _fl_module_closure(${target} modules)
    if(NOT modules)
      continue()
    endif()
    set(files "")
    foreach(module ${modules})
      list(APPEND files "$<TARGET_FILE:${module}>")
    endforeach()
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files}
      "LINKER:--no-whole-archive")
  endforeach()
endfunction()
