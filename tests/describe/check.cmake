# One case of the build's description reader (tools/describe.cpp, TOOL) and
# of the web page's caption step that runs it (web/captions.cmake):
#   captions  a description the program reads gives the captions in a face of
#             their own, also where lines are tab-indented or names in another
#             case (the glyphs the page's font subset keeps)
#   broken    a description the program rejects fails the step with the
#             reader's message, at its file, line and column, and writes
#             nothing
#   json      the window and every control with its class, caption, bounds
#             and face, as the program reads them
#   prerender the window as the page shows it before the program runs
#             (PRERENDER, survey_prerender): its element and each control's
#             in stored order, marked for the program to take over, the
#             focus where the program puts it and the parked label kept
#             from screen readers; the rules that place and draw them
#   prerender_escaped  captions with markup in them stay text; a parked
#             button that takes no focus is out of the tab order and kept
#             from screen readers
#   prerender_broken   a description the program rejects fails with the
#             reader's message and writes nothing
#   pack_broken   the packer (PACK, survey_pack) fails on it the same way and
#             writes nothing; --unchecked packs it all the same, for a test
#             page that is to say what is wrong with it
# usage: cmake -DCASE=<case> -DTOOL=<survey_describe> -DPRERENDER=<survey_prerender>
#              -DPACK=<survey_pack> -DSOURCE_DIR=<root> -DWORK=<scratch folder> -P check.cmake
set(step ${SOURCE_DIR}/web/captions.cmake)
set(real ${SOURCE_DIR}/src/unit1.lfm)
file(REMOVE_RECURSE ${WORK}/${CASE})
file(MAKE_DIRECTORY ${WORK}/${CASE})
set(failures 0)

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}:\n  got:      [${actual}]\n  expected: [${expected}]")
  else()
    message(STATUS "ok   ${what}")
  endif()
endfunction()

# Runs the caption step on a description; sets <prefix>_result, _error and
# _captions (the file it wrote, "<none>" for none).
function(caption_step description prefix)
  set(out ${WORK}/${CASE}/captions.txt)
  file(REMOVE ${out})
  execute_process(COMMAND ${CMAKE_COMMAND} -DTOOL=${TOOL} -DDESCRIPTION=${description} -DOUT=${out} -P ${step}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  set(captions "<none>")
  if(EXISTS ${out})
    file(READ ${out} captions)
  endif()
  set(${prefix}_result ${result} PARENT_SCOPE)
  set(${prefix}_error "${error}" PARENT_SCOPE)
  set(${prefix}_captions "${captions}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "captions")
  set(expected "Ты дурак?\nМы и не сомневались!\n")
  foreach(description ${real} ${CMAKE_CURRENT_LIST_DIR}/fixtures/tabs_mixed_case.lfm)
    get_filename_component(name ${description} NAME)
    caption_step(${description} run)
    expect("${name}: the step succeeds" "${run_result}" "0")
    expect("${name}: the captions in the narrow face" "${run_captions}" "${expected}")
  endforeach()
elseif(CASE STREQUAL "broken")
  # The real description with a handler the class does not have: only the
  # program's reader knows that.
  file(READ ${real} text)
  string(REPLACE "OnMouseEnter = Button2MouseEnter" "OnMouseEnter = Button2MouseEnters" text "${text}")
  set(broken ${WORK}/${CASE}/unit1.lfm)
  file(WRITE ${broken} "${text}")
  caption_step(${broken} run)
  expect("the step fails" "${run_result}" "1")
  string(FIND "${run_error}" "${broken}:42:20: unknown handler 'Button2MouseEnters' for 'OnMouseEnter'; expected one of Button1Click, Button2Click, Button2MouseEnter, Button3Click\n" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the reader's message is missing from what the step said:\n${run_error}")
  else()
    message(STATUS "ok   the reader's message, at the file's line and column")
  endif()
  expect("no captions written" "${run_captions}" "<none>")
elseif(CASE STREQUAL "json")
  execute_process(COMMAND ${TOOL} ${real} OUTPUT_VARIABLE json RESULT_VARIABLE result)
  expect("the tool succeeds" "${result}" "0")
  # One line per component: name class caption left,top widthxheight face height.
  function(line json_path out)
    foreach(key name class caption)
      string(JSON ${key} GET "${json}" ${json_path} ${key})
    endforeach()
    foreach(key left top width height)
      string(JSON ${key} GET "${json}" ${json_path} bounds ${key})
    endforeach()
    string(JSON face GET "${json}" ${json_path} font face)
    string(JSON size GET "${json}" ${json_path} font height)
    if(face STREQUAL "")
      set(face "(system)")
    endif()
    set(${out} "${name} ${class} '${caption}' ${left},${top} ${width}x${height} ${face} ${size}" PARENT_SCOPE)
  endfunction()
  line(window window_line)
  expect("the window" "${window_line}" "Form1 TForm1 'Соц. опрос' 520,491 426x191 (system) 0")
  string(JSON count LENGTH "${json}" controls)
  set(controls "")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    line("controls;${index}" control_line)
    list(APPEND controls "${control_line}")
  endforeach()
  expect("the controls in stored order" "${controls}"
         "Label1 TLabel 'Ты дурак?' 86,32 254x76 Arial Narrow -64;\
Button1 TButton 'Да' 86,136 75x25 (system) 0;\
Button2 TButton 'Нет' 265,136 75x25 (system) 0;\
Button3 TButton 'Выход' 176,1000 75x25 (system) 0;\
Label2 TLabel 'created by Tavrendo' 272,168 145x16 (system) 0;\
Label3 TLabel 'Мы и не сомневались!' 8,1000 415x58 Arial Narrow -48")
elseif(CASE MATCHES "^prerender")
  set(description ${real})
  if(NOT CASE STREQUAL "prerender")
    file(READ ${real} text)
    if(CASE STREQUAL "prerender_escaped")
      string(REPLACE "Caption = 'Да'" "Caption = 'Да & <b>\"нет\"</b> ''или'''" text "${text}")
      string(REPLACE "    OnClick = Button3Click\n" "    OnClick = Button3Click\n    TabStop = False\n" text "${text}")
    else()
      string(REPLACE "OnMouseEnter = Button2MouseEnter" "OnMouseEnter = Button2MouseEnters" text "${text}")
    endif()
    set(description ${WORK}/${CASE}/unit1.lfm)
    file(WRITE ${description} "${text}")
  endif()
  set(markup ${WORK}/${CASE}/window.html)
  set(style ${WORK}/${CASE}/window.css)
  execute_process(COMMAND ${PRERENDER} ${description} ${markup} ${style}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(CASE STREQUAL "prerender_broken")
    expect("the tool fails" "${result}" "1")
    expect("the reader's message" "${error}" "unit1.lfm:42:20: unknown handler 'Button2MouseEnters' for \
'OnMouseEnter'; expected one of Button1Click, Button2Click, Button2MouseEnter, Button3Click\n")
    foreach(file ${markup} ${style})
      if(EXISTS ${file})
        message(SEND_ERROR "${file} was written")
      else()
        message(STATUS "ok   nothing written to ${file}")
      endif()
    endforeach()
    return()
  endif()
  expect("the tool succeeds" "${result}" "0")
  expect("it says nothing" "${error}" "")
  file(STRINGS ${markup} lines ENCODING UTF-8)
  file(STRINGS ${style} rules ENCODING UTF-8)
  if(CASE STREQUAL "prerender")
    expect("the window and its controls in stored order" "${lines}"
           "<div class=\"window\" role=\"dialog\" aria-label=\"Соц. опрос\" aria-busy=\"true\" data-window=\"Form1\">;\
<div class=\"control label\" data-control=\"Label1\"><span class=\"text\">Ты дурак?</span></div>;\
<button type=\"button\" class=\"control button\" data-control=\"Button1\" autofocus><span class=\"text\">Да</span></button>;\
<button type=\"button\" class=\"control button\" data-control=\"Button2\"><span class=\"text\">Нет</span></button>;\
<button type=\"button\" class=\"control button\" data-control=\"Button3\"><span class=\"text\">Выход</span></button>;\
<div class=\"control label\" data-control=\"Label2\"><span class=\"text\">created by Tavrendo</span></div>;\
<div class=\"control label\" data-control=\"Label3\" aria-hidden=\"true\"><span class=\"text\">Мы и не сомневались!</span></div>;\
</div>;\
<div class=\"announce\" role=\"status\" aria-live=\"polite\" aria-atomic=\"true\"></div>")
    set(zoom "min(1,tan(atan2(100vw,426px)),tan(atan2(100vh,191px)))")
    set(scope "[data-window=\"Form1\"]>")
    expect("the rules that place and draw them" "${rules}"
           "[data-window=\"Form1\"]{width:426px\;height:191px\;left:calc((100vw - 426px)/2)\;\
top:calc((100vh - 191px)/2)\;left:round(down,(100vw - 426px*${zoom})/2,1px)\;\
top:round(down,(100vh - 191px*${zoom})/2,1px)\;scale:${zoom}};\
${scope}[data-control=\"Label1\"]{left:86px\;top:32px\;width:254px\;height:76px\;z-index:0\;\
font:64px \"Arial Narrow\", sans-serif};\
${scope}[data-control=\"Button1\"]{left:86px\;top:136px\;width:75px\;height:25px\;z-index:1048575\;font:13px sans-serif};\
${scope}[data-control=\"Button2\"]{left:265px\;top:136px\;width:75px\;height:25px\;z-index:1048574\;font:13px sans-serif};\
${scope}[data-control=\"Button3\"]{left:176px\;top:1000px\;width:75px\;height:25px\;z-index:1048573\;font:13px sans-serif};\
${scope}[data-control=\"Label2\"]{left:272px\;top:168px\;width:145px\;height:16px\;z-index:-4\;font:13px sans-serif};\
${scope}[data-control=\"Label3\"]{left:8px\;top:1000px\;width:415px\;height:58px\;z-index:-5\;\
font:48px \"Arial Narrow\", sans-serif}")
  else()
    list(GET lines 2 yes)
    expect("a caption with markup in it, as text" "${yes}"
           "<button type=\"button\" class=\"control button\" data-control=\"Button1\" autofocus><span class=\"text\">\
Да &amp; &lt;b&gt;&quot;нет&quot;&lt;/b&gt; &#39;или&#39;</span></button>")
    list(GET lines 4 exit)
    expect("a button that takes no focus, parked: out of the tab order and kept from screen readers" "${exit}"
           "<button type=\"button\" class=\"control button\" tabindex=\"-1\" data-control=\"Button3\" \
aria-hidden=\"true\"><span class=\"text\">Выход</span></button>")
  endif()
elseif(CASE STREQUAL "pack_broken")
  file(READ ${real} text)
  string(REPLACE "OnMouseEnter = Button2MouseEnter" "OnMouseEnter = Button2MouseEnters" text "${text}")
  set(description ${WORK}/${CASE}/unit1.lfm)
  file(WRITE ${description} "${text}")
  set(packed ${WORK}/${CASE}/unit1.lfm.packed)
  execute_process(COMMAND ${PACK} ${description} ${packed} RESULT_VARIABLE result ERROR_VARIABLE error)
  expect("the packer fails" "${result}" "1")
  expect("the reader's message" "${error}" "${description}:42:20: unknown handler 'Button2MouseEnters' for \
'OnMouseEnter'; expected one of Button1Click, Button2Click, Button2MouseEnter, Button3Click\n")
  if(EXISTS ${packed})
    message(SEND_ERROR "${packed} was written")
  endif()
  execute_process(COMMAND ${PACK} --unchecked ${description} ${packed} RESULT_VARIABLE result ERROR_VARIABLE error)
  expect("unchecked, the packer succeeds" "${result}" "0")
  expect("unchecked, it says nothing" "${error}" "")
  file(READ ${packed} head LIMIT 4 HEX)
  expect("unchecked, the packed form (\"SVD1\")" "${head}" "53564431")
  execute_process(COMMAND ${PACK} --unchecked ${description} RESULT_VARIABLE result ERROR_VARIABLE error)
  expect("--unchecked with no output named is a usage error" "${result}" "2")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()
