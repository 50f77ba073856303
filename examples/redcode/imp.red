;redcode-94
;name Imp
;author Velderan team
;assert 1
start mov.i 0, 1
      end start
