# Moc for the test programs and the small programs and libraries around them. Automoc compiles a
# moc file for every target, an empty one where each source includes its own moc output (as every
# QtTest source does with its "tst_name.moc"). Here a source that includes its own moc output gets
# it from a plain moc step instead, and a target with no Q_OBJECT, Q_GADGET or Q_NAMESPACE gets no
# moc at all; automoc stays on for a target with a class to moc in a header of its sources, or in
# a source that does not include its moc output. The sources are read when CMake configures: a
# source that gets its first Q_OBJECT, or loses its moc include, needs CMake run again.
function(vemo_moc_included target)
  set(automoc OFF)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(src ${sources})
    get_filename_component(src ${src} ABSOLUTE BASE_DIR ${source_dir})
    file(READ ${src} text)
    if(NOT text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      continue()
    endif()
    get_filename_component(name ${src} NAME_WE)
    if(src MATCHES "\\.cpp$" AND text MATCHES "#include \"${name}\\.moc\"")
      qt6_generate_moc(${src} ${moc_dir}/${name}.moc TARGET ${target})
      target_sources(${target} PRIVATE ${moc_dir}/${name}.moc)
      target_include_directories(${target} PRIVATE ${moc_dir})
    else()
      set(automoc ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${automoc})
endfunction()
