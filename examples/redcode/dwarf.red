;redcode-94
;name Dwarf
;author Velderan team
;assert CORESIZE % 4 == 0
start add #4, bomb
      mov bomb, @bomb
      jmp start
bomb  dat #0, #0
      end start
