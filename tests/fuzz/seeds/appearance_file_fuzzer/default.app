Cyan Dusk
