;redcode-94
;name Stunner
;author tests
;assert CORESIZE > 100
step  equ 5
bomb  spl #0, #0
start add #step, ptr
      mov bomb, @ptr
      jmn start, ptr
ptr   dat #0, #10
      end start
